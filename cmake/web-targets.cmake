# The static WebAssembly builds of SDL_ttf, SDL_image and SDL_mixer export only their "-static" target
# names; the game links the usual ones.
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
endforeach()
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
    add_library(SDL2::SDL2 INTERFACE IMPORTED)
    set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()

# Header-only libraries (nlohmann-json, tweeny) are linked into the prefix from Debian's packages.
include_directories(SYSTEM "${PAWLINE_WEB_PREFIX}/include")

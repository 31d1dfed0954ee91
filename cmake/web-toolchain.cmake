# The browser build: emscripten's own toolchain, with every library looked up in the WebAssembly prefix
# that scripts/web-setup.sh builds from Debian's sources (never in the host's folders).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT DEFINED PAWLINE_WEB_PREFIX)
    set(PAWLINE_WEB_PREFIX "$ENV{PAWLINE_WEB_PREFIX}")
endif()
if(NOT PAWLINE_WEB_PREFIX)
    get_filename_component(PAWLINE_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" ABSOLUTE)
endif()
set(PAWLINE_WEB_PREFIX "${PAWLINE_WEB_PREFIX}" CACHE PATH "The WebAssembly builds of the game's libraries")

list(APPEND CMAKE_FIND_ROOT_PATH "${PAWLINE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PAWLINE_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${PAWLINE_WEB_PREFIX}/lib/pkgconfig:${PAWLINE_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The game catches exceptions from its JSON reader; Debian's emcc ignores them unless asked.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_C_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")

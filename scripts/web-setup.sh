#!/usr/bin/env bash
# Everything the browser build needs, the same way on a fresh machine: Debian's emscripten and chromium,
# the npm test driver pinned in web/package-lock.json, and the game's libraries built for WebAssembly from
# Debian's own source packages. The sources are fetched with apt-get source through a private apt
# configuration (the machine's own apt settings and package lists are left alone). Every library build is
# kept in build/web-deps and redone only when its recipe below changes.
#
#   scripts/web-setup.sh          set up (quick when everything is already there)
#   scripts/web-setup.sh --env    print the environment lines the build needs (for eval)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

# Debian's emcc needs acorn from Debian's node modules, and a cache it may write to.
web_env() {
    echo "export EM_CONFIG=$deps/emscripten.config"
    echo "export NODE_PATH=/usr/share/nodejs"
    echo "export PAWLINE_WEB_PREFIX=$prefix"
}
if [ "${1:-}" = "--env" ]; then
    web_env
    exit 0
fi

log() { echo "web-setup: $*"; }

install_packages() {
    local packages=(emscripten chromium dpkg-dev tcl gzip nlohmann-json3-dev libtweeny-dev)
    command -v npm > /dev/null || packages+=(npm)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! $sudo apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"; then
        $sudo apt-get update
        $sudo apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"
    fi
}

# A writable copy of emscripten's prebuilt system libraries: Debian's copy is frozen, and a build that
# needs one more variant (exceptions on, say) would fail against it.
emscripten_config() {
    local config=$deps/emscripten.config
    # The sysroot's own SDL2 package stands for emscripten's downloaded SDL port; the game links the SDL
    # built here from Debian's source instead.
    rm -rf "$deps/em-cache/sysroot/lib/cmake/SDL2"
    [ -f "$config" ] && [ -d "$deps/em-cache/sysroot" ] && return 0
    log "copying emscripten's system cache"
    mkdir -p "$deps"
    rm -rf "$deps/em-cache"
    cp -r /usr/share/emscripten/cache "$deps/em-cache"
    rm -f "$deps/em-cache/cache.lock"
    rm -rf "$deps/em-cache/sysroot/lib/cmake/SDL2"
    sed -e '/^FROZEN_CACHE/d' -e '/^CACHE *=/d' /usr/share/emscripten/.emscripten > "$config.tmp"
    printf "\nCACHE = '%s'\nFROZEN_CACHE = False\n" "$deps/em-cache" >> "$config.tmp"
    mv "$config.tmp" "$config"
}

# The source packages of the bookworm suites this machine uses, unpacked with Debian's patches applied.
sources=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype box2d sqlite3 libpolyclipping)
fetch_sources() {
    local apt=$deps/apt
    local want="${sources[*]}"
    [ -f "$deps/src/.fetched" ] && [ "$(cat "$deps/src/.fetched")" = "$want" ] && return 0
    log "fetching the Debian sources of ${sources[*]}"
    rm -rf "$apt" "$deps/src"
    mkdir -p "$apt/etc/apt.conf.d" "$apt/etc/sources.list.d" "$apt/etc/preferences.d" "$apt/lists/partial" \
        "$apt/cache/archives/partial" "$deps/src"
    local key=/usr/share/keyrings/debian-archive-keyring.gpg
    {
        echo "deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main"
        echo "deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main"
        echo "deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main"
    } > "$apt/etc/sources.list"
    cat > "$apt/apt.conf" << EOF
Dir::Etc "$apt/etc";
Dir::Etc::sourcelist "$apt/etc/sources.list";
Dir::Etc::sourceparts "$apt/etc/sources.list.d";
Dir::Etc::parts "$apt/etc/apt.conf.d";
Dir::Etc::preferencesparts "$apt/etc/preferences.d";
Dir::State::lists "$apt/lists";
Dir::Cache "$apt/cache";
Debug::NoLocking "true";
APT::Sandbox::User "root";
EOF
    APT_CONFIG=$apt/apt.conf apt-get -q update > "$deps/fetch.log" 2>&1
    (cd "$deps/src" && APT_CONFIG=$apt/apt.conf apt-get -q source "${sources[@]}" >> "$deps/fetch.log" 2>&1) || {
        tail -n 20 "$deps/fetch.log"
        exit 1
    }
    echo "$want" > "$deps/src/.fetched"
}

srcdir() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# Runs a build step unless the stamp says this very recipe was built already.
built() {
    local name=$1 recipe=$2
    [ -f "$deps/stamps/$name" ] && [ "$(cat "$deps/stamps/$name")" = "$recipe" ]
}
stamp() {
    mkdir -p "$deps/stamps"
    echo "$2" > "$deps/stamps/$1"
}

cmake_dep() {
    local name=$1 src=$2
    shift 2
    local recipe="cmake $* $(basename "$src")"
    built "$name" "$recipe" && return 0
    log "building $name for WebAssembly"
    rm -rf "$deps/b/$name"
    emcmake cmake -S "$src" -B "$deps/b/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$deps/$name.log" 2>&1 || {
        tail -n 30 "$deps/$name.log"
        exit 1
    }
    { cmake --build "$deps/b/$name" -j "$jobs" && cmake --install "$deps/b/$name"; } >> "$deps/$name.log" 2>&1 || {
        tail -n 30 "$deps/$name.log"
        exit 1
    }
    stamp "$name" "$recipe"
}

build_deps() {
    eval "$(web_env)"
    # pkg-config must see the wasm prefix only, never the host's include folders.
    export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
    export PKG_CONFIG_PATH=
    cmake_dep sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    cmake_dep freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    cmake_dep sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
    cmake_dep sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF
    # Its installed config asks for libpng although stb_image reads the PNGs.
    sed -i 's/^set(SDL2IMAGE_PNG .*ON)$/set(SDL2IMAGE_PNG OFF)/' "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
    cmake_dep sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
    cmake_dep box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
    cmake_dep polyclipping "$(srcdir libpolyclipping)/cpp" -DBUILD_SHARED_LIBS=OFF
    build_sqlite
    header_libraries
}

# nlohmann-json and tweeny are headers only: Debian's own copies, linked into the prefix so the wasm
# include path never reaches the host's /usr/include.
header_libraries() {
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
    ln -sfn /usr/include/tweeny "$prefix/include/tweeny"
    ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
}

# SQLite's amalgamation is generated by its own makefile with the host's tclsh, then compiled with emcc.
build_sqlite() {
    local src recipe="sqlite amalgamation -O2 THREADSAFE=0 OMIT_LOAD_EXTENSION"
    src=$(srcdir sqlite3)
    built sqlite "$recipe" && return 0
    log "building sqlite for WebAssembly"
    local b=$deps/b/sqlite
    rm -rf "$b" && mkdir -p "$b"
    { (cd "$b" && "$src/configure" --disable-tcl > /dev/null && make sqlite3.c) &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o" &&
        emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o" && cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"; } \
        > "$deps/sqlite.log" 2>&1 || {
        tail -n 30 "$deps/sqlite.log"
        exit 1
    }
    stamp sqlite "$recipe"
}

# The browser test driver, exactly as web/package-lock.json pins it.
npm_driver() {
    [ -d web/node_modules/playwright-core ] && [ web/node_modules/.package-lock.json -nt web/package-lock.json ] &&
        return 0
    log "installing the browser test driver (npm ci in web/)"
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
}

install_packages
emscripten_config
fetch_sources
build_deps
npm_driver

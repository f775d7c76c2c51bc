#!/usr/bin/env bash
# Builds the SDL route for measurement (see main.cpp): Debian's SDL2, SDL2_ttf, SDL2_mixer and
# freetype sources (apt-get source, from the configured Debian mirror's deb-src) built with
# emscripten into build/websdl/prefix, then the game linked against them into build/websdl/site.
# Needs the web build (tools/web.sh --build-only) for the game's libraries.
#   bench/web/sdl-route/build.sh        J=2 taskset -c 0,1 bench/web/sdl-route/build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=$root/build/websdl; src=$out/src; prefix=$out/prefix; b=$out/b
export NODE_PATH=/usr/share/nodejs
J=${J:-2}
mkdir -p "$src" "$b"
if [[ ! -f $prefix/lib/libSDL2_mixer.a ]]; then
    apt_dir=$out/apt; mkdir -p "$apt_dir/lists/partial"
    uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -1)
    echo "deb-src ${uri:-http://deb.debian.org/debian} bookworm main" >"$apt_dir/sources.list"
    opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists")
    apt-get "${opts[@]}" update -qq
    (cd "$src" && apt-get "${opts[@]}" source --download-only -qq libsdl2 libsdl2-ttf libsdl2-mixer freetype)
    for f in "$src"/*.orig.tar.*; do tar -C "$src" -xf "$f"; done
    common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
            -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-Oz)
    lib() {  # NAME SOURCE-DIR CMAKE-ARGS...
        local name=$1 dir=$2; shift 2
        local t0=$SECONDS
        emcmake cmake -S "$dir" -B "$b/$name" "${common[@]}" "$@" >"$b/$name.log" 2>&1
        cmake --build "$b/$name" -j"$J" >>"$b/$name.log" 2>&1
        cmake --install "$b/$name" >>"$b/$name.log" 2>&1
        echo "$name: $((SECONDS - t0)) s"
    }
    lib freetype "$src"/freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    lib sdl2 "$src"/SDL2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    lib ttf "$src"/SDL2_ttf-2.* -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
    lib mixer "$src"/SDL2_mixer-2.* -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_OGG=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
fi
web=$root/build/web/src
site=$out/site; mkdir -p "$site" "$b/obj"
t0=$SECONDS
flags=(-std=c++20 -O3 -DNDEBUG -fexceptions -Wno-deprecated-experimental-coroutine
       -I"$root/src" -isystem "$root/web/include" -isystem "$root/build/web/host-headers"
       -isystem "$prefix/include/SDL2" -DLD_FONT_FILE=\"/font.ttf\")
objs=()
for f in "$root"/src/platform/sdl/*.cpp "$root"/src/platform/audio/SdlAudioDevice.cpp \
         "$root"/src/app/GameRegistry.cpp "$root/bench/web/sdl-route/main.cpp"; do
    o=$b/obj/$(basename "$f" .cpp).o
    em++ "${flags[@]}" -c "$f" -o "$o" &
    objs+=("$o")
done
wait
# The engine and the game as the web build compiled them, without its own browser backend.
libs=()
for l in game platform physics anim render audio purchasing core; do
    [[ -f $web/libld_$l.a ]] && libs+=("$web/libld_$l.a")
done
em++ -O3 -fexceptions "${objs[@]}" -Wl,--start-group "${libs[@]}" -Wl,--end-group \
    "$prefix"/lib/libSDL2_ttf.a "$prefix"/lib/libSDL2_mixer.a \
    "$prefix"/lib/libfreetype.a "$prefix"/lib/libSDL2.a \
    --preload-file "$root/content@/content" --preload-file "$root/build/web/site/font.ttf@/font.ttf" \
    -s ALLOW_MEMORY_GROWTH=1 -s ENVIRONMENT=web -s MAX_WEBGL_VERSION=2 \
    -s 'DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]' -o "$site/lanedash.js"
# The same page, without its font loading (SDL_ttf reads the font from the data package) and with
# the canvas id SDL's event handling looks for.
sed -e "/preRun: \[/,/\}\],/d" -e 's/"game"/"canvas"/; s/getElementById(.game.)/getElementById("canvas")/' \
    "$root/web/index.html" >"$site/index.html"
echo "game: $((SECONDS - t0)) s"

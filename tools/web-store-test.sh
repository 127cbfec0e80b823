#!/bin/sh
# Builds the tests of the web build's store and HTTP client with em++ and runs them under node,
# whose missing localStorage and XMLHttpRequest are stood in for by tests/web/store/
# localStorage-shim.js and tests/web/http/xhr-shim.js. Exits non-zero when a check fails.
#   tools/web-store-test.sh [OUTPUT_DIR]     (default /tmp/gongde-web-store-test)
set -eu
cd "$(dirname "$0")/.."
out=${1:-/tmp/gongde-web-store-test}
mkdir -p "$out"

# Debian's em++ runs its JavaScript optimiser with node, which must find Debian's node packages.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Each program links the web platform layer whole, so that all of it is known to link; compiled
# as the page's build compiles (cmake/Web.cmake). The wasm is embedded in the script: given a
# file, this emscripten loads it with fetch(), which node has but cannot point at a file.
build() {  # NAME SHIM TEST_SOURCE
    em++ -std=c++20 -O2 -Wall -Wextra -mtail-call -fwasm-exceptions -DGLM_FORCE_CTOR_INIT -Isrc -I. \
        -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 \
        --pre-js "$2" "$3" \
        src/engine/platform/web/*.cpp \
        src/engine/platform/KeyValueStore.cpp src/engine/platform/MainThreadQueue.cpp \
        src/engine/core/Log.cpp \
        -o "$out/$1.js"
}
build web_store_test tests/web/store/localStorage-shim.js tests/web/store/WebStoreTest.cpp
build web_http_test tests/web/http/xhr-shim.js tests/web/http/WebHttpTest.cpp

status=0
for program in web_store_test web_http_test; do
    echo "== $program"
    node "$out/$program.js" || status=1
done
exit $status

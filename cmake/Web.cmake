# The web build: Debian's emscripten, with nothing downloaded at build time. Only what emscripten
# has built in (WebGL 2, OpenAL on Web Audio, fetch, html5 events) and header-only libraries from
# the system's own include folder.

# Only glm, nlohmann-json and stb of /usr/include: the rest of that folder is the desktop's libc.
set(GONGDE_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${GONGDE_WEB_SYSINC})
foreach(lib glm nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "the web build needs /usr/include/${lib} (make deps installs it)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${GONGDE_WEB_SYSINC}/${lib} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${GONGDE_WEB_SYSINC})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${GONGDE_WEB_SYSINC})
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include ${GONGDE_WEB_SYSINC})

# Coroutines' symmetric transfer needs WebAssembly tail calls; the data tables' parser reports
# errors by exception, caught with WebAssembly's own exceptions.
add_compile_options(-mtail-call -fwasm-exceptions)
# Clang finds the standard coroutine names through the shim above and warns that the coroutines
# TS it maps onto is going away; this toolchain's libc++ has nothing else.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)

target_link_options(platform_window INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_link_options(platform_sound INTERFACE -lopenal)
# The page never uses fetch's own IndexedDB cache; without it none is opened at start.
target_link_options(platform_services INTERFACE -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0)

set(GONGDE_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(GONGDE_WEB_FALLBACK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# gongde_web_page(TARGET): links TARGET as gongde.js + gongde.wasm with the data tables and the
# font packed beside it (gongde.data), and copies the page's own files from web/.
function(gongde_web_page target)
  foreach(font ${GONGDE_WEB_FONT} ${GONGDE_WEB_FALLBACK_FONT})
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "the web build needs the font ${font} (make web installs it)")
    endif()
  endforeach()
  # The data folder sits at /data in the page's file system, where the game looks by default.
  target_compile_definitions(${target} PRIVATE GONGDE_SOURCE_DIR="")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=callMain,FS
    -sFORCE_FILESYSTEM=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${GONGDE_WEB_FONT}@/fonts/wqy-microhei.ttc"
    # The few symbols the CJK font lacks (the settings gear).
    "SHELL:--preload-file ${GONGDE_WEB_FALLBACK_FONT}@/fonts/DejaVuSans.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${GONGDE_WEB_FONT} ${GONGDE_WEB_FALLBACK_FONT})
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})

  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/web ${CMAKE_SOURCE_DIR}/web/*)
  set(copied)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f}
                       DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
    list(APPEND copied ${CMAKE_BINARY_DIR}/${f})
  endforeach()
  add_custom_target(web_page ALL DEPENDS ${copied})
  # The service worker's list of files with their hashes, made from the finished build: a new
  # build is a new worker, and a half-copied one is never cached.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_target(web_stamp ALL
                    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web-stamp.py ${CMAKE_BINARY_DIR}
                    COMMENT "Stamping the page's files for the service worker")
  add_dependencies(web_stamp ${target} web_page)
endfunction()

# The browser build's setup (included when CMake runs under emcmake; tools/web.sh does that).
# Everything it uses comes from Debian: emscripten with its prebuilt system libraries, and the
# header-only libraries the desktop build uses, taken from the host's include directory one by
# one so that no host header of the C library can leak into the wasm build.
set(ld_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ld_host_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/deps.sh web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${ld_host_headers}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ld_host_headers})
include_directories(SYSTEM ${ld_host_headers})

# The game reports bad content and bad scripts with exceptions; the page must catch them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten 3.1.6's C++ library has coroutines only as std::experimental; web/include/coroutine
# gives them their standard names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# ld_web_page(TARGET): links TARGET as the page's script and wasm, next to its data package
# (content/ and the font), and finishes the site around them (web/site.mjs: the page, the font,
# the icons, the manifest and the service worker), all in <build>/site. The target TARGET_site builds the whole site; it runs again whenever
# the game relinks or a file of the page changes.
find_program(LD_NODE NAMES node nodejs REQUIRED)
function(ld_web_page target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME lanedash SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE
    --js-library ${CMAKE_SOURCE_DIR}/web/lanedash.js
    --preload-file ${CMAKE_SOURCE_DIR}/content@/content
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,addRunDependency,removeRunDependency"
    "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free")
  # The content and the page's library are inputs of the link: a changed scene repackages the
  # data.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files}
    ${CMAKE_SOURCE_DIR}/web/lanedash.js)
  # The icons from the game's own art, by the one renderer the desktop install uses too.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(icons ${CMAKE_BINARY_DIR}/icons)
  set(icon_files ${icons}/lanedash-192.png ${icons}/lanedash-512.png
    ${icons}/lanedash-maskable-512.png ${icons}/lanedash.svg)
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-icons.py ${icons}
      --content ${CMAKE_SOURCE_DIR}/content
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icons.py ${CMAKE_SOURCE_DIR}/content/sprites/runner.json
      ${CMAKE_SOURCE_DIR}/content/scenes/MainMenu.json
    COMMENT "Drawing the web build's icons"
    VERBATIM)
  set(page_files index.html sw.js manifest.webmanifest site.mjs)
  list(TRANSFORM page_files PREPEND ${CMAKE_SOURCE_DIR}/web/)
  add_custom_command(OUTPUT ${site}/index.html ${site}/sw.js ${site}/font.ttf
    COMMAND ${LD_NODE} ${CMAKE_SOURCE_DIR}/web/site.mjs ${site} ${LD_FONT_FILE} ${icons}
    DEPENDS ${target} ${page_files} ${icon_files} ${LD_FONT_FILE}
    COMMENT "Finishing the web site"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${site}/index.html)
endfunction()

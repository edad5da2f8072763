# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType as scripts/build-web.sh builds them for the
# browser from Debian's sources (KIRITOU_WEB_LIBS: their install prefix), behind the names the
# native build links with, so that the game's own targets read the same in both builds.
set(KIRITOU_WEB_LIBS "" CACHE PATH "where scripts/build-web.sh installed the libraries built for the browser")
if(NOT KIRITOU_WEB_LIBS)
  message(FATAL_ERROR "the browser build is made by scripts/build-web.sh, which names its libraries")
endif()
list(APPEND CMAKE_PREFIX_PATH ${KIRITOU_WEB_LIBS})
list(APPEND CMAKE_FIND_ROOT_PATH ${KIRITOU_WEB_LIBS})

# SDL2_image's installed configuration still asks for the PNG and JPEG libraries that its
# built-in decoder stands in for.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)
# Ours, not the configuration of emscripten's own SDL2 port in its sysroot, which downloads.
set(SDL2_DIR ${KIRITOU_WEB_LIBS}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the browser" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
  SDL2_image::SDL2_image-static SDL2::SDL2-static)
# One thread, so that the page works on any static host: threads need the page served
# cross-origin isolated.
add_library(Threads::Threads INTERFACE IMPORTED)

# inih, the settings file's reader, from Debian's source (scripts/build-web.sh), with the
# options of the library the native game links with (InihOptions.h), in the reader and in the
# game's code that includes its header alike.
set(KIRITOU_WEB_INIH "" CACHE PATH "the folder with inih's ini.c and ini.h")
add_library(web_inih STATIC ${KIRITOU_WEB_INIH}/ini.c)
target_include_directories(web_inih PUBLIC ${KIRITOU_WEB_INIH})
target_compile_options(web_inih PUBLIC "SHELL:-include ${CMAKE_SOURCE_DIR}/web/InihOptions.h")
# Debian's source as it is: its warnings are not the game's to hold as errors.
target_compile_options(web_inih PRIVATE -w)
add_library(PkgConfig::INIH INTERFACE IMPORTED)
target_link_libraries(PkgConfig::INIH INTERFACE web_inih)

# CLI11, the command line's reader, is headers only: Debian's copy, in a folder of its own so
# that the rest of the system's headers stay out of the browser build.
find_path(KIRITOU_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${KIRITOU_CLI11_HEADERS}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${CMAKE_BINARY_DIR}/cli11)

# The game as a page: build-web/site/ holds index.html, the program (index.js, index.wasm), its
# preloaded files (index.data: the native build's dat/ and the two fonts the game draws with)
# and the page's own script, style and pictures.
set(KIRITOU_WEB_NATIVE "" CACHE PATH "the native build folder whose dat/ and icon the page uses")
set(KIRITOU_WEB_FONTS "" CACHE STRING "the font files the game draws with, preloaded into dat/fonts/")
if(NOT KIRITOU_WEB_NATIVE OR NOT EXISTS ${KIRITOU_WEB_NATIVE}/dat)
  message(FATAL_ERROR "the browser build needs the native build's dat/ (KIRITOU_WEB_NATIVE)")
endif()

# Emscripten's clang also counts the exact widening of a float argument to a double parameter
# (the drawing calls' angle and scale) as a promotion; the native build, with gcc, keeps the
# check for the arithmetic it is there for.
target_compile_options(kiritou_logic PRIVATE -Wno-double-promotion)

set(site ${CMAKE_BINARY_DIR}/site)
add_executable(kiritou-web web/main.cpp)
target_link_libraries(kiritou-web PRIVATE kiritou_cli kiritou_session kiritou_logic platform_sdl)
set_target_properties(kiritou-web PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${site})

# SHELL: keeps CMake from folding the repeated option into one.
set(preload "SHELL:--preload-file ${KIRITOU_WEB_NATIVE}/dat@/dat")
foreach(font ${KIRITOU_WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND preload "SHELL:--preload-file ${font}@/dat/fonts/${name}")
endforeach()
target_link_options(kiritou-web PRIVATE
  ${preload}
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  # Debian's emscripten 3.1.6: its HTML minifier crashes, and SDL2 built outside its ports
  # needs these two library functions named ('$' does not survive CMake, hence the file).
  -sMINIFY_HTML=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.txt
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -sEXPORTED_FUNCTIONS=_main,_kiritou_end_run,_kiritou_page_hidden,_kiritou_frame_costs,_kiritou_frame_cost_count,_kiritou_screen,_kiritou_ship_x,_kiritou_ship_y,_kiritou_shots_flying
  -sINVOKE_RUN=0
  -lidbfs.js)
# The preloaded files are packed at link time.
file(GLOB_RECURSE dat_files CONFIGURE_DEPENDS ${KIRITOU_WEB_NATIVE}/dat/*)
set_property(TARGET kiritou-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/library-funcs.txt ${dat_files})

# The page's own files beside the program, and the pictures it shows before the game starts.
set(page_files)
foreach(file page.js page.css)
  add_custom_command(OUTPUT ${site}/${file} COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${site}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_files ${site}/${file})
endforeach()
add_custom_command(OUTPUT ${site}/icon.png ${site}/cover.png
  COMMAND ${CMAKE_COMMAND} -E copy ${KIRITOU_WEB_NATIVE}/generated/WindowIcon.png ${site}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${KIRITOU_WEB_NATIVE}/dat/img/back/menu/narabi.png ${site}/cover.png
  DEPENDS ${KIRITOU_WEB_NATIVE}/generated/WindowIcon.png ${KIRITOU_WEB_NATIVE}/dat/img/back/menu/narabi.png)
list(APPEND page_files ${site}/icon.png ${site}/cover.png)
add_custom_target(web-page ALL DEPENDS ${page_files})

# The settings reader as a program run by node, beside the native build's (tests/web).
add_executable(settings_probe tests/web/SettingsProbe.cpp)
target_link_libraries(settings_probe PRIVATE kiritou_session kiritou_logic platform_recording)
target_link_options(settings_probe PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  # Node has fetch, which cannot read the program beside it: it is read from the disk instead.
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(settings_probe PROPERTIES SUFFIX .js)

# kelvara_module(<folder under app/> DEPS <targets...> [WIDGETS_DEPS <targets...>])
#
# Builds app/<folder>/*.cpp into kelvara_<folder> (no QtWidgets) and, when
# app/<folder>/widgets/ holds sources, those into kelvara_<folder>_widgets.
# Folder names with "/" become "_" in the target name.
#
# The libraries are shared: the program, the demo writer and every test
# program load the same copy instead of each holding its own with its debug
# information, which keeps build/ small and the links quick.
# AUTOMOC under Ninja runs moc again only when a header it read last time
# changes: a Q_OBJECT header added to a library later would stay without
# its moc (an undefined vtable at link time) until the build folder is made
# anew. When the library's list of files changed since the last configure,
# its moc step is made to run again.
function(kelvara_moc_on_new_files target files)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  string(REPLACE ";" "\n" text "${files}")
  set(old "")
  if(EXISTS ${list})
    file(READ ${list} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${list} "${text}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

function(kelvara_module folder)
  cmake_parse_arguments(A "" "" "DEPS;WIDGETS_DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(dir ${CMAKE_SOURCE_DIR}/app/${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_library(kelvara_${name} SHARED ${srcs})
  kelvara_moc_on_new_files(kelvara_${name} "${srcs}")
  target_include_directories(kelvara_${name} PUBLIC ${CMAKE_SOURCE_DIR}/app)
  target_link_libraries(kelvara_${name} PUBLIC Qt6::Core Qt6::Gui ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY KELVARA_LIBS kelvara_${name})
  file(GLOB wsrcs CONFIGURE_DEPENDS ${dir}/widgets/*.cpp ${dir}/widgets/*.h)
  if(wsrcs)
    add_library(kelvara_${name}_widgets SHARED ${wsrcs})
    kelvara_moc_on_new_files(kelvara_${name}_widgets "${wsrcs}")
    target_include_directories(kelvara_${name}_widgets PUBLIC ${CMAKE_SOURCE_DIR}/app)
    target_link_libraries(kelvara_${name}_widgets PUBLIC kelvara_${name} Qt6::Widgets ${A_WIDGETS_DEPS})
    set_property(GLOBAL APPEND PROPERTY KELVARA_LIBS kelvara_${name}_widgets)
  endif()
endfunction()

# kelvara_tests(<folder under tests/> LIBS <targets...>)
#
# Every tests/<folder>/*_test.cpp becomes its own executable, linked with the
# given libraries, the shared test main and, when tests/<folder>/support/
# holds sources, a support library built from them.
function(kelvara_tests folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  set(support "")
  file(GLOB ssrcs CONFIGURE_DEPENDS ${dir}/support/*.cpp ${dir}/support/*.h)
  if(ssrcs)
    add_library(kelvara_test_support_${name} STATIC ${ssrcs})
    target_include_directories(kelvara_test_support_${name} PUBLIC ${dir}/support ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(kelvara_test_support_${name} PUBLIC ${A_LIBS} kelvara_test_main)
    set(support kelvara_test_support_${name})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(exe test_${name}_${base})
    add_executable(${exe} ${src})
    # Test programs build unoptimised and without debug information: they
    # are a third of the compile time otherwise, and the code they test is
    # built as usual in the libraries.
    target_compile_options(${exe} PRIVATE -O0 -g0)
    # Nor do they keep the debug information of the test support they link:
    # a test program stays as small as its code.
    target_link_options(${exe} PRIVATE -Wl,--strip-debug)
    target_link_libraries(${exe} PRIVATE ${support} ${A_LIBS} kelvara_test_main)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "KELVARA_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
                 TIMEOUT 300)
  endforeach()
endfunction()

# A static library of one folder, made of the sources and forms listed, linked to LINKS (lower
# layers only: scripts/check_layers.sh holds the order). Forms are compiled by explicit rules
# (AUTOUIC is off: autogen misses forms added or changed between builds); their headers go to the
# folder's build directory, which the library's users (and tests) see too.
function(tarvo_library name)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "SOURCES;FORMS;LINKS")
  set(_form_headers)
  if(_arg_FORMS)
    qt_wrap_ui(_form_headers ${_arg_FORMS})
  endif()
  add_library(${name} STATIC ${_arg_SOURCES} ${_form_headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(_arg_FORMS)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${_arg_LINKS})
  if(TARVO_PCH)
    if(Qt6::Widgets IN_LIST _arg_LINKS)
      target_precompile_headers(${name} PRIVATE <QtWidgets/QWidget> <QtWidgets/QLineEdit>
        <QtWidgets/QPushButton> <QtCore/QString> <QtCore/QStringList> <QtCore/QObject>)
    else()
      target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QStringList> <QtCore/QObject>)
    endif()
  endif()
endfunction()

# A static library of every source in a folder, for the tests' shared support code.
function(tarvo_folder_library name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# One test executable per tst_*.cpp in a folder, each linked to the given libraries.
function(tarvo_folder_tests dir)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE Qt6::Test tarvo_testsupport ${ARGN})
    add_test(NAME ${_name} COMMAND ${_name})
    set_tests_properties(${_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVO_BINARY_DIR=${PROJECT_BINARY_DIR}")
  endforeach()
endfunction()

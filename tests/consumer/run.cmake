# Installs the built library into a fresh prefix, runs the installed host from there (it must
# find its libraries without help), checks that the installed tree holds public headers only,
# then configures, builds and runs the consumer project against it. Run with
# -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... and optionally -DCONSUMER_FLAGS=... (compiler
# flags of the consumer, such as its sanitizers), -DINSTALLED_HOST=bin/vumamap (the host's
# place in the prefix, when it was built) and -DPYTHON=... (the interpreter that imports the
# installed Python module, when it was built) and -DCOMPONENTS=render,web,... (the components
# built, which the consumer asks for).
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
if(INSTALLED_HOST)
  execute_process(COMMAND ${WORK_DIR}/prefix/${INSTALLED_HOST} --version RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc OR NOT out MATCHES "^vumamap [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed host does not run: ${rc} ${out}${err}")
  endif()
endif()
if(PYTHON)
  # From another folder, so that nothing but the prefix offers the package.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
                          PYTHONPATH=${WORK_DIR}/prefix/lib/python3/dist-packages
                          ${PYTHON} -c "import vumamap; print(vumamap.__file__)"
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(rc OR NOT out MATCHES "^${WORK_DIR}/prefix/lib/python3/dist-packages/vumamap/")
    message(FATAL_ERROR "the installed Python module does not import: ${rc} ${out}${err}")
  endif()
endif()

# No internal header and no test helper is installed, and every installed header compiles on
# its own: one that included an internal header would not find it.
set(include_dir ${WORK_DIR}/prefix/include)
file(GLOB_RECURSE headers RELATIVE ${include_dir} ${include_dir}/*.h)
set(all_headers "")
foreach(header IN LISTS headers)
  if(header MATCHES "(^|/)internal/" OR header MATCHES "_test")
    message(FATAL_ERROR "installed a header that is not public: ${header}")
  endif()
  string(APPEND all_headers "#include \"${header}\"\n")
endforeach()
list(LENGTH headers count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} headers installed")
endif()
file(WRITE ${WORK_DIR}/all_headers.cpp "${all_headers}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
                        -DALL_HEADERS=${WORK_DIR}/all_headers.cpp
                        "-DVUMAMAP_COMPONENTS=${COMPONENTS}"
                        "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}" RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the consumer failed")
endif()

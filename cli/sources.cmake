# The program's code that the C library is built from as well: the count text rule, the two
# line forms, the filter and the log converter over it, and the output block. The program adds
# its descriptors and argument mode (cli/CMakeLists.txt).
set(RECKON_CONVERSION_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/count_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filter_mode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_forms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_converter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output.cpp)

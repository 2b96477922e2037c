# Every source under src/ includes only headers of its own layer and of the layers below it; a
# fault names the file and the line.
add_test(NAME include_layers COMMAND layers --check ${CMAKE_SOURCE_DIR}/src)

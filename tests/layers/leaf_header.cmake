# Fails when the header HEADER includes a header of the project: a leaf
# header may include only the standard library.
file(STRINGS "${HEADER}" project_includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
if(project_includes)
  message(FATAL_ERROR "${HEADER} includes ${project_includes}")
endif()

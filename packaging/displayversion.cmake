# The version as the program, its records and its packages show it: the project's major
# and minor version with two digits after the point, 1.0.0 reading 1.00.
set(version_minor ${PROJECT_VERSION_MINOR})
if(version_minor LESS 10)
    string(PREPEND version_minor 0)
endif()
set(display_version ${PROJECT_VERSION_MAJOR}.${version_minor})

# lumagrid_npm_package(variable name version sha512)
#
# Unpacks a pinned package from the npm registry into the build folder once, and sets `variable` to its folder. The
# download must have the SHA-512 that the registry published for that version (its "dist.integrity", here in hex), so
# that a changed package fails the build instead of entering the program.
function(lumagrid_npm_package variable name version sha512)
    string(REGEX REPLACE "^@|/" "-" stem ${name})
    string(REGEX REPLACE "^-" "" stem ${stem})
    set(root ${PROJECT_BINARY_DIR}/npm)
    set(folder ${root}/${stem}-${version})
    if(NOT EXISTS ${folder}/package/package.json)
        find_program(NPM npm REQUIRED)
        file(MAKE_DIRECTORY ${root})
        execute_process(COMMAND ${NPM} pack --silent ${name}@${version} --pack-destination ${root}
            WORKING_DIRECTORY ${root} OUTPUT_VARIABLE tarball OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "npm could not fetch ${name}@${version}.")
        endif()
        file(SHA512 ${root}/${tarball} actual)
        if(NOT actual STREQUAL sha512)
            file(REMOVE ${root}/${tarball})
            message(FATAL_ERROR "${name}@${version} is not the package that was pinned: its SHA-512 is ${actual}.")
        endif()
        file(ARCHIVE_EXTRACT INPUT ${root}/${tarball} DESTINATION ${folder})
        file(REMOVE ${root}/${tarball})
    endif()
    set(${variable} ${folder}/package PARENT_SCOPE)
endfunction()

# lumagrid_npm_package(variable name version sha512)
#
# Sets `variable` to the folder of a pinned npm package kept in third_party/npm, which scripts/refresh-third-party
# fetched and checked against the SHA-512 that the registry published for that version (its "dist.integrity", here
# in hex). Nothing is fetched here: the pin must be the one of the manifest, so that a package changes only with it.
function(lumagrid_npm_package variable name version sha512)
    string(REGEX REPLACE "^@" "" stem ${name})
    string(REPLACE "/" "-" stem ${stem})
    set(manifest ${PROJECT_SOURCE_DIR}/third_party/npm/packages.txt)
    set(folder ${PROJECT_SOURCE_DIR}/third_party/npm/${stem}-${version})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
    file(STRINGS ${manifest} pinned REGEX "^${name} ${version} ${sha512}( |$)")
    if(NOT pinned)
        message(FATAL_ERROR "${name} ${version} with SHA-512 ${sha512} is not in third_party/npm/packages.txt.")
    endif()
    if(NOT EXISTS ${folder}/package.json)
        message(FATAL_ERROR "${folder} is missing: scripts/refresh-third-party fetches it again.")
    endif()
    set(${variable} ${folder} PARENT_SCOPE)
endfunction()

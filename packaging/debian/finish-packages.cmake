# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of every package, before they
# are packed: compresses the manual pages and adds the Debian changelog beside each
# package's copyright file, both with gzip -9n as Debian policy asks, and each package's
# lintian overrides. A plain `cmake --install` keeps the pages uncompressed and gets neither.
find_program(PURPLE_GZIP gzip REQUIRED)

file(GLOB_RECURSE pages LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.[1-9]")
list(FILTER pages INCLUDE REGEX "/share/man/man[1-9]/[^/]+$")
foreach(page IN LISTS pages)
  execute_process(COMMAND "${PURPLE_GZIP}" -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE copyrights LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/copyright")
list(FILTER copyrights INCLUDE REGEX "/share/doc/[^/]+/copyright$")
foreach(copyright IN LISTS copyrights)
  get_filename_component(doc_dir "${copyright}" DIRECTORY)
  execute_process(COMMAND "${PURPLE_GZIP}" -9nc "${CPACK_PURPLE_DEBIAN_CHANGELOG}"
                  OUTPUT_FILE "${doc_dir}/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${doc_dir}/changelog.Debian.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # The packages are built by the project for its users, not uploaded to Debian: the first
  # changelog entry has no "intent to package" bug to close.
  get_filename_component(package "${doc_dir}" NAME)
  get_filename_component(share_dir "${doc_dir}/../.." ABSOLUTE)
  set(overrides "${share_dir}/lintian/overrides/${package}")
  file(WRITE "${overrides}" "${package}: initial-upload-closes-no-bugs [usr/share/doc/${package}/changelog.Debian.gz:1]\n")
  file(CHMOD "${overrides}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

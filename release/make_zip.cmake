# The zip of the release's files at its top, as they go onto a DOS disk,
# dated as EPOCH_FILE says, with no extra fields (which would record the
# time of the build).
# Usage: cmake -DEPOCH_FILE=FILE -DZIP_FILE=FILE -DSTAGE=DIR -DZIP=... -DTOUCH=...
#              -DFILES=a;b -P make_zip.cmake
file(READ "${EPOCH_FILE}" epoch)
file(REMOVE_RECURSE "${STAGE}")
file(REMOVE "${ZIP_FILE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY ${FILES} DESTINATION "${STAGE}")
set(names "")
foreach(path ${FILES})
  get_filename_component(name "${path}" NAME)
  list(APPEND names "${name}")
endforeach()
execute_process(COMMAND "${TOUCH}" -d @${epoch} ${names} WORKING_DIRECTORY "${STAGE}"
                COMMAND_ERROR_IS_FATAL ANY)
set(ENV{TZ} UTC)
execute_process(COMMAND "${ZIP}" -q -X "${ZIP_FILE}" ${names} WORKING_DIRECTORY "${STAGE}"
                COMMAND_ERROR_IS_FATAL ANY)

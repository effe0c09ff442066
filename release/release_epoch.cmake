# Writes the release's date (seconds since 1970) into EPOCH_FILE:
# SOURCE_DATE_EPOCH as the build's environment gives it, else DEFAULT_EPOCH,
# the day of this version. The file is rewritten only when the date changes,
# so that the image and the zip are made again only then.
# Usage: cmake -DDEFAULT_EPOCH=N -DEPOCH_FILE=FILE -P release_epoch.cmake
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch "${DEFAULT_EPOCH}")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH=${epoch}: not a number of seconds since 1970")
endif()
set(recorded "")
if(EXISTS "${EPOCH_FILE}")
  file(READ "${EPOCH_FILE}" recorded)
endif()
if(NOT recorded STREQUAL epoch)
  file(WRITE "${EPOCH_FILE}" "${epoch}")
endif()

# The 360 KB floppy image labelled QUORVANE with the release's files, dated
# as EPOCH_FILE says; its volume serial number is the same date in hex.
# Usage: cmake -DEPOCH_FILE=FILE -DIMAGE=FILE -DMFORMAT=... -DMCOPY=...
#              -DFILES=a;b -P make_floppy.cmake
file(READ "${EPOCH_FILE}" epoch)
math(EXPR serial "${epoch}" OUTPUT_FORMAT HEXADECIMAL)
string(SUBSTRING "${serial}" 2 -1 serial)
set(ENV{MTOOLS_SKIP_CHECK} 1)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
file(REMOVE "${IMAGE}")
execute_process(COMMAND "${MFORMAT}" -C -i "${IMAGE}" -f 360 -v QUORVANE -N ${serial} ::
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${MCOPY}" -i "${IMAGE}" ${FILES} ::/ COMMAND_ERROR_IS_FATAL ANY)

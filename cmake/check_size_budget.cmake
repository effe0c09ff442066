# Fails when PROGRAM (QUORVANE.COM) takes more than BUDGET bytes.
# Usage: cmake -DPROGRAM=QUORVANE.COM -DBUDGET=bytes -P check_size_budget.cmake
file(SIZE ${PROGRAM} bytes)
if(bytes GREATER BUDGET)
  math(EXPR over "${bytes} - ${BUDGET}")
  message(FATAL_ERROR "${PROGRAM}: ${bytes} bytes, ${over} over the budget of ${BUDGET}")
endif()
message(STATUS "${PROGRAM}: ${bytes} bytes, within the budget of ${BUDGET}")

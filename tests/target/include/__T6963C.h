/* Host stand-in of the T6963C library header that generated projects include: everything it
   would declare comes from target_lib.h, force-included through target_shim.h. */
#include "target_lib.h"

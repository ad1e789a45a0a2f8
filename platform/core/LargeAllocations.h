#pragma once

// Makes the allocator give every block of 128 KiB or more back to the system as soon as it is
// freed. By default glibc raises that bound as large blocks come and go, and then keeps them: the
// texts and recordsets of one refresh stay with the process long after it. For processes whose
// work comes in large, short-lived buffers, such as a host loading recordsets; call it once at
// start-up, before the work. Does nothing where the allocator offers no such setting.
void releaseLargeBlocksWhenFreed();

// The shell's handlers until their own work is in. Replace a handler here by its real one.
// (All of them are in: the status bar, toolbar and Help menu live in their own files.)

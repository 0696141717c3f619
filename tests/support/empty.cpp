// Keeps the test executable buildable while a folder has no tests of its own.

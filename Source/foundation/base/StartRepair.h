#pragma once

// What a start does to the data folder before anything reads it: a writing
// copy that was killed (or a machine that stopped) may have left the hidden
// temporaries of its atomic writes, and a replacing import interrupted
// between its two moves leaves its set outside its store.
namespace startrepair {

// Seconds a temporary must be left untouched before it is taken for a
// leftover: a copy of the program on another computer may be writing it.
constexpr long kLeftoverAge = 60;

// Finishes interrupted imports, then removes leftover temporaries from the
// data folder and the folders in it down to the files of each user and set.
// Answers how many files and sets it dealt with.
int run(long minAgeSeconds = kLeftoverAge);

} // namespace startrepair

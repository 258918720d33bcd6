#pragma once

// How the words of one device register are to be read.
enum class RegisterEncoding {
    U16,     // one word, 0..65535
    S16,     // one word, two's complement
    I32,     // two words, high word at the lower address
    F32,     // two words, IEEE-754 single, high word at the lower address
    Str,     // ASCII, two characters per word, the first in the high byte
    HexText, // words shown as four upper-case hexadecimal digits each
};

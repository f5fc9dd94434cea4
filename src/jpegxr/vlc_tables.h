// Constant code tables of the JPEG XR adaptive VLC coder, generated from the
// code list of ITU-T T.832 by tools/gen_jpegxr_vlc_tables.py (vlc_tables.cpp).
#ifndef RVXJ_JPEGXR_VLC_TABLES_H
#define RVXJ_JPEGXR_VLC_TABLES_H

#include <stdint.h>

// Alphabet slots: 4, 5, 6, 7, 8 and 12 symbols.
constexpr int kVLCAlphabetSlots = 6;
constexpr int kVLCMaxCodes = 5;

constexpr int ownrj_VLCAlphabetSlot(int alphabet) {
  return alphabet == 4 ? 0 : alphabet == 5 ? 1 : alphabet == 6 ? 2 : alphabet == 7 ? 3
         : alphabet == 8 ? 4 : 5;
}

// [slot][code]: u32 N, then N pairs (code word right-aligned, length).
extern const uint32_t* const rvxVLCEncodeTables_JPEGXR[kVLCAlphabetSlots][kVLCMaxCodes];
// [slot][row]: row r (1..n-1) holds, per symbol, the length in code r-1
// minus the length in code r; row 0 is null.
extern const int32_t* const rvxVLCDeltaTables_JPEGXR[kVLCAlphabetSlots][kVLCMaxCodes];
// [slot][code]: 32 entries by the next 5 bits (symbol*8 + length, or
// j - 32768 for a prefix of longer codes), then pairs of entries for one bit
// each (a symbol, or j - 32768 for the next pair).
extern const int16_t* const rvxVLCDecodeTables_JPEGXR[kVLCAlphabetSlots][kVLCMaxCodes];

// One code as the coders take it: its encode and decode tables and the
// delta rows that its symbols add to disc1 and disc2 (alphabets 6 and 12:
// rows max(t, 1) and min(t + 1, n - 1); the others row 1 and none).
struct OwnVLCCode {
  const uint32_t* enc;
  const int16_t* dec;
  const int32_t* d1;
  const int32_t* d2;
};
// [slot][code]; cells past an alphabet's codes repeat its last code.
extern const OwnVLCCode rvxVLCCodes_JPEGXR[kVLCAlphabetSlots][kVLCMaxCodes];

#endif

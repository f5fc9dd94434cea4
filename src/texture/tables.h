// Constant tables of the BC6H and BC7 block formats: partitions, anchor
// texels, interpolation weights, mode parameters and the mode of a block's
// first byte.  All of them are the published tables of the formats; the
// static_asserts below check their sizes and the properties that tie them
// together (every anchor texel lies in its own subset, every BC6H field is
// covered bit for bit).
#ifndef RVXJ_TEXTURE_TABLES_H
#define RVXJ_TEXTURE_TABLES_H

#include <stdint.h>

#include "rvxj.h"

// ---------------------------------------------------------------------------
// BC7 partitions: the subset of texel i (row-major) for each partition.
inline constexpr int32_t rvxBC7Partition2[64][16] = {
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0},
    {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1},
    {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0},
    {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0}, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0},
    {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0},
    {0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1},
    {0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0},
    {0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0},
    {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1},
    {0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0},
    {0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1},
    {0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0},
    {0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1},
    {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1},
    {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0}, {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1},
};

inline constexpr int32_t rvxBC7Partition3[64][16] = {
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2}, {0, 0, 0, 1, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 2, 0, 0, 1, 2, 2, 1, 1, 2, 2, 1, 1}, {0, 2, 2, 2, 0, 0, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2}, {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 2, 2},
    {0, 0, 2, 2, 0, 0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2},
    {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2},
    {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2}, {0, 1, 2, 2, 0, 1, 2, 2, 0, 1, 2, 2, 0, 1, 2, 2},
    {0, 0, 1, 1, 0, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2, 2}, {0, 0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 0, 2, 2, 2, 0},
    {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 2, 1, 1, 2, 2}, {0, 1, 1, 1, 0, 0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 0},
    {0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}, {0, 0, 2, 2, 0, 0, 2, 2, 0, 0, 2, 2, 1, 1, 1, 1},
    {0, 1, 1, 1, 0, 1, 1, 1, 0, 2, 2, 2, 0, 2, 2, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 2, 2, 2, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 0, 1, 2, 2}, {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 1, 0, 2, 2, 1, 0},
    {0, 1, 2, 2, 0, 1, 2, 2, 0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 2, 0, 0, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 0, 1, 2, 2, 1, 1, 2, 2, 1, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 1, 1, 2, 2, 1},
    {0, 0, 2, 2, 1, 1, 0, 2, 1, 1, 0, 2, 0, 0, 2, 2}, {0, 1, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 2, 2, 2, 2},
    {0, 0, 1, 1, 0, 1, 2, 2, 0, 1, 2, 2, 0, 0, 1, 1}, {0, 0, 0, 0, 2, 0, 0, 0, 2, 2, 1, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 2, 2, 2}, {0, 2, 2, 2, 0, 0, 2, 2, 0, 0, 1, 2, 0, 0, 1, 1},
    {0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 2, 2, 0, 2, 2, 2}, {0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0}, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
    {0, 1, 2, 0, 2, 0, 1, 2, 1, 2, 0, 1, 0, 1, 2, 0}, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1},
    {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1}, {0, 0, 2, 2, 1, 1, 2, 2, 0, 0, 2, 2, 1, 1, 2, 2},
    {0, 0, 2, 2, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 1, 1}, {0, 2, 2, 0, 1, 2, 2, 1, 0, 2, 2, 0, 1, 2, 2, 1},
    {0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1, 0, 1}, {0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2}, {0, 2, 2, 2, 0, 1, 1, 1, 0, 2, 2, 2, 0, 1, 1, 1},
    {0, 0, 0, 2, 1, 1, 1, 2, 0, 0, 0, 2, 1, 1, 1, 2}, {0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2},
    {0, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 2, 2, 2}, {0, 0, 0, 2, 1, 1, 1, 2, 1, 1, 1, 2, 0, 0, 0, 2},
    {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 1, 2},
    {0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 0, 2, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 2},
    {0, 0, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2},
    {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1}, {0, 2, 2, 2, 1, 2, 2, 2, 0, 2, 2, 2, 1, 2, 2, 2},
    {0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 1, 1, 1, 2, 0, 1, 1, 2, 2, 0, 1, 2, 2, 2, 0},
};

// Anchor texels (the texels whose index is stored one bit shorter), per
// subset count - 1, partition and subset; subset 0 always anchors at texel 0.
inline constexpr int32_t rvxBC7Anchor[3][64][3] = {
    {},
    {
        {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15},
        {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15},
        {0, 15}, {0, 2},  {0, 8},  {0, 2},  {0, 2},  {0, 8},  {0, 8},  {0, 15},
        {0, 2},  {0, 8},  {0, 2},  {0, 2},  {0, 8},  {0, 8},  {0, 2},  {0, 2},
        {0, 15}, {0, 15}, {0, 6},  {0, 8},  {0, 2},  {0, 8},  {0, 15}, {0, 15},
        {0, 2},  {0, 8},  {0, 2},  {0, 2},  {0, 2},  {0, 15}, {0, 15}, {0, 6},
        {0, 6},  {0, 2},  {0, 6},  {0, 8},  {0, 15}, {0, 15}, {0, 2},  {0, 2},
        {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 2},  {0, 2},  {0, 15},
    },
    {
        {0, 3, 15},  {0, 3, 8},   {0, 15, 8},  {0, 15, 3},  {0, 8, 15},  {0, 3, 15},  {0, 15, 3},  {0, 15, 8},
        {0, 8, 15},  {0, 8, 15},  {0, 6, 15},  {0, 6, 15},  {0, 6, 15},  {0, 5, 15},  {0, 3, 15},  {0, 3, 8},
        {0, 3, 15},  {0, 3, 8},   {0, 8, 15},  {0, 15, 3},  {0, 3, 15},  {0, 3, 8},   {0, 6, 15},  {0, 10, 8},
        {0, 5, 3},   {0, 8, 15},  {0, 8, 6},   {0, 6, 10},  {0, 8, 15},  {0, 5, 15},  {0, 15, 10}, {0, 15, 8},
        {0, 8, 15},  {0, 15, 3},  {0, 3, 15},  {0, 5, 10},  {0, 6, 10},  {0, 10, 8},  {0, 8, 9},   {0, 15, 10},
        {0, 15, 6},  {0, 3, 15},  {0, 15, 8},  {0, 5, 15},  {0, 15, 3},  {0, 15, 6},  {0, 15, 6},  {0, 15, 8},
        {0, 3, 15},  {0, 15, 3},  {0, 5, 15},  {0, 5, 15},  {0, 5, 15},  {0, 8, 15},  {0, 5, 15},  {0, 10, 15},
        {0, 5, 15},  {0, 10, 15}, {0, 8, 15},  {0, 13, 15}, {0, 15, 3},  {0, 12, 15}, {0, 3, 15},  {0, 3, 8},
    },
};

namespace rvxtex_detail {
constexpr int anchor2Case(int t) { return t == 2 ? 0 : t == 6 ? 1 : t == 8 ? 2 : t == 15 ? 3 : -1; }
constexpr int anchor3Case(int a, int b) {
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  constexpr int pairs[14][2] = {{3, 5},  {3, 8},   {3, 15},  {5, 10}, {5, 15},  {6, 8},   {6, 10},
                                {6, 15}, {8, 9},   {8, 10},  {8, 15}, {10, 15}, {12, 15}, {13, 15}};
  for (int i = 0; i < 14; ++i)
    if (pairs[i][0] == lo && pairs[i][1] == hi) return i;
  return -1;
}
struct CaseTable {
  int32_t v[64];
};
constexpr CaseTable makeAnchor2Case() {
  CaseTable t{};
  for (int p = 0; p < 64; ++p) t.v[p] = anchor2Case(rvxBC7Anchor[1][p][1]);
  return t;
}
constexpr CaseTable makeAnchor3Case() {
  CaseTable t{};
  for (int p = 0; p < 64; ++p) t.v[p] = anchor3Case(rvxBC7Anchor[2][p][1], rvxBC7Anchor[2][p][2]);
  return t;
}
constexpr bool anchorsConsistent() {
  for (int p = 0; p < 64; ++p) {
    if (rvxBC7Partition2[p][0] != 0 || rvxBC7Partition3[p][0] != 0) return false;
    if (rvxBC7Partition2[p][rvxBC7Anchor[1][p][1]] != 1) return false;
    if (rvxBC7Partition3[p][rvxBC7Anchor[2][p][1]] != 1) return false;
    if (rvxBC7Partition3[p][rvxBC7Anchor[2][p][2]] != 2) return false;
    if (anchor2Case(rvxBC7Anchor[1][p][1]) < 0) return false;
    if (anchor3Case(rvxBC7Anchor[2][p][1], rvxBC7Anchor[2][p][2]) < 0) return false;
    // Every subset holds at least two texels.
    int n2[2] = {}, n3[3] = {};
    for (int i = 0; i < 16; ++i) {
      ++n2[rvxBC7Partition2[p][i]];
      ++n3[rvxBC7Partition3[p][i]];
    }
    if (n2[0] < 2 || n2[1] < 2 || n3[0] < 2 || n3[1] < 2 || n3[2] < 2) return false;
  }
  return true;
}
}  // namespace rvxtex_detail

static_assert(sizeof(rvxBC7Partition2) == 64 * 16 * 4 && sizeof(rvxBC7Partition3) == 64 * 16 * 4);
static_assert(rvxtex_detail::anchorsConsistent(), "anchor texels must lie in their subsets");
static_assert(rvxBC7Partition2[0][2] == 1 && rvxBC7Partition2[13][7] == 0 && rvxBC7Partition2[13][8] == 1 &&
              rvxBC7Partition2[63][15] == 1 && rvxBC7Partition3[0][9] == 2 && rvxBC7Partition3[63][15] == 0 &&
              rvxBC7Partition3[37][4] == 1);
static_assert(rvxBC7Anchor[1][17][1] == 2 && rvxBC7Anchor[1][34][1] == 6 && rvxBC7Anchor[2][38][2] == 9 &&
              rvxBC7Anchor[2][59][1] == 13 && rvxBC7Anchor[2][61][1] == 12);

// Anchor texel of subset 1 as a case number: 0 texel 2, 1 texel 6, 2 texel 8, 3 texel 15.
inline constexpr rvxtex_detail::CaseTable rvxBC7Anchor2Case = rvxtex_detail::makeAnchor2Case();
// Unordered anchors of subsets 1 and 2 as a case number (the 14 pairs in ascending order).
inline constexpr rvxtex_detail::CaseTable rvxBC7Anchor3Case = rvxtex_detail::makeAnchor3Case();
static_assert(rvxBC7Anchor2Case.v[17] == 0 && rvxBC7Anchor2Case.v[34] == 1 && rvxBC7Anchor2Case.v[18] == 2 &&
              rvxBC7Anchor2Case.v[0] == 3);
static_assert(rvxBC7Anchor3Case.v[0] == 2 && rvxBC7Anchor3Case.v[38] == 8 && rvxBC7Anchor3Case.v[59] == 13);

// Interpolation weights (out of 64) for 2-, 3- and 4-bit indices.
inline constexpr uint16_t rvxBC7Weights2[4] = {0, 21, 43, 64};
inline constexpr uint16_t rvxBC7Weights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
inline constexpr uint16_t rvxBC7Weights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
inline constexpr int32_t rvxBC7Weights3_32[8] = {0, 9, 18, 27, 37, 46, 55, 64};
inline constexpr int32_t rvxBC7Weights4_32[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
// Indexed by the index bit count (2, 3 or 4).
inline constexpr const uint16_t* rvxBC7Weights[5] = {nullptr, nullptr, rvxBC7Weights2, rvxBC7Weights3,
                                                     rvxBC7Weights4};
static_assert(rvxBC7Weights4[15] == 64 && rvxBC7Weights3[4] == 37 && rvxBC7Weights2[2] == 43);

// The mode of a BC7 block from its first byte: the position of the lowest set
// bit; 8 (no mode) for a zero byte.
namespace rvxtex_detail {
struct ByteTable {
  int32_t v[256];
};
constexpr ByteTable makeBC7ModeOfByte() {
  ByteTable t{};
  t.v[0] = 8;
  for (int b = 1; b < 256; ++b) {
    int m = 0;
    while (!((b >> m) & 1)) ++m;
    t.v[b] = m;
  }
  return t;
}
// BC6H: two low bits 00 or 01 give modes 0 and 1; otherwise the five low bits.
constexpr ByteTable makeBC6ModeOfByte() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) {
    const int lo2 = b & 3, lo5 = b & 31;
    if (lo2 == 0)
      t.v[b] = 0;
    else if (lo2 == 1)
      t.v[b] = 1;
    else if (lo2 == 2)
      t.v[b] = 2 + (lo5 >> 2);  // 2, 6, ..., 30 -> 2..9
    else
      t.v[b] = 10 + (lo5 >> 2);  // 3, 7, 11, 15 -> 10..13; 19..31 -> 14..17 (reserved)
  }
  return t;
}
}  // namespace rvxtex_detail
inline constexpr rvxtex_detail::ByteTable rvxBC7ModeOfByte = rvxtex_detail::makeBC7ModeOfByte();
static_assert(rvxBC7ModeOfByte.v[0] == 8 && rvxBC7ModeOfByte.v[1] == 0 && rvxBC7ModeOfByte.v[0x40] == 6 &&
              rvxBC7ModeOfByte.v[0x80] == 7 && rvxBC7ModeOfByte.v[0xFF] == 0);
inline constexpr rvxtex_detail::ByteTable rvxBC6ModeOfByte = rvxtex_detail::makeBC6ModeOfByte();
static_assert(rvxBC6ModeOfByte.v[0] == 0 && rvxBC6ModeOfByte.v[1] == 1 && rvxBC6ModeOfByte.v[2] == 2 &&
              rvxBC6ModeOfByte.v[30] == 9 && rvxBC6ModeOfByte.v[3] == 10 && rvxBC6ModeOfByte.v[15] == 13 &&
              rvxBC6ModeOfByte.v[19] == 14 && rvxBC6ModeOfByte.v[31] == 17 && rvxBC6ModeOfByte.v[0x80 | 14] == 5);

// BC7 mode parameters (published values).  The last two fields pack four
// 8-bit counts: R in the low byte, then G, B, A.
inline constexpr RvxiBC7ModeInfo rvxBC7ModeTable[8] = {
    {2, 4, 6, 0, 0, 3, 0, 0x00040404u, 0x00050505u}, {1, 6, 2, 0, 0, 3, 0, 0x00060606u, 0x00070707u},
    {2, 6, 0, 0, 0, 2, 0, 0x00050505u, 0x00050505u}, {1, 6, 4, 0, 0, 2, 0, 0x00070707u, 0x00080808u},
    {0, 0, 0, 2, 1, 2, 3, 0x06050505u, 0x06050505u}, {0, 0, 0, 2, 0, 2, 2, 0x08070707u, 0x08070707u},
    {0, 0, 2, 0, 0, 4, 0, 0x07070707u, 0x08080808u}, {1, 6, 4, 0, 0, 2, 0, 0x05050505u, 0x06060606u},
};

namespace rvxtex_detail {
// Every mode's fields fill exactly 128 bits.
constexpr bool bc7ModesFill128() {
  for (int m = 0; m < 8; ++m) {
    const RvxiBC7ModeInfo& i = rvxBC7ModeTable[m];
    const int subsets = (int)i.subsetsMinus1 + 1;
    int bits = m + 1 + (int)i.partitionBits + (int)i.rotationBits + (int)i.indexSelectionBits + (int)i.pBits;
    for (int c = 0; c < 4; ++c) bits += 2 * subsets * (int)((i.colorBits >> (8 * c)) & 255);
    bits += 16 * (int)i.indexBits - subsets;
    if (i.secondIndexBits) bits += 16 * (int)i.secondIndexBits - 1;
    if (bits != 128) return false;
  }
  return true;
}
}  // namespace rvxtex_detail
static_assert(rvxtex_detail::bc7ModesFill128(), "BC7 mode table must describe 128-bit blocks");

// ---------------------------------------------------------------------------
// BC6H mode parameters, indexed by mode 0..13 (published mode numbers 1..14).
inline constexpr int32_t rvxBC6BaseBits[14] = {10, 7, 11, 11, 11, 9, 8, 8, 8, 6, 10, 11, 12, 16};
inline constexpr int32_t rvxBC6DeltaBitsR[14] = {5, 6, 5, 4, 4, 5, 6, 5, 5, 6, 10, 9, 8, 4};
inline constexpr int32_t rvxBC6DeltaBitsG[14] = {5, 6, 4, 5, 4, 5, 5, 6, 5, 6, 10, 9, 8, 4};
inline constexpr int32_t rvxBC6DeltaBitsB[14] = {5, 6, 4, 4, 5, 5, 5, 5, 6, 6, 10, 9, 8, 4};
inline constexpr int32_t rvxBC6Transformed[14] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1};

// Anchor texel of region 1 for the 32 BC6H partitions: 0 texel 2, 1 texel 8, 2 texel 15.
namespace rvxtex_detail {
struct Case32 {
  int32_t v[32];
};
constexpr Case32 makeBC6Anchor() {
  Case32 t{};
  for (int p = 0; p < 32; ++p) {
    const int a = rvxBC7Anchor[1][p][1];
    t.v[p] = a == 2 ? 0 : a == 8 ? 1 : a == 15 ? 2 : -1;
  }
  return t;
}
}  // namespace rvxtex_detail
inline constexpr rvxtex_detail::Case32 rvxBC6Anchor2Case = rvxtex_detail::makeBC6Anchor();
static_assert(rvxBC6Anchor2Case.v[17] == 0 && rvxBC6Anchor2Case.v[18] == 1 && rvxBC6Anchor2Case.v[23] == 2);

// BC6H endpoint fields: w, x, y, z (base and second endpoint of region 0,
// first and second endpoint of region 1), each R, G, B.
enum : uint8_t { kRW, kGW, kBW, kRX, kGX, kBX, kRY, kGY, kBY, kRZ, kGZ, kBZ };
// One run of the published bit layout: `n` consecutive bits of the block that
// carry bits lo..lo+n-1 of a field (or lo+n-1 down to lo when `rev`).
struct RvxBC6Run {
  uint8_t field, lo, n, rev;
};
struct RvxBC6Layout {
  uint8_t modeBits;
  RvxBC6Run runs[28];  // ends at the first run of no bits
};
inline constexpr RvxBC6Layout rvxBC6Layout[14] = {
    {2, {{kGY, 4, 1, 0}, {kBY, 4, 1, 0}, {kBZ, 4, 1, 0}, {kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0},
             {kRX, 0, 5, 0}, {kGZ, 4, 1, 0}, {kGY, 0, 4, 0}, {kGX, 0, 5, 0}, {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0},
             {kBX, 0, 5, 0}, {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 5, 0}, {kBZ, 2, 1, 0}, {kRZ, 0, 5, 0},
             {kBZ, 3, 1, 0}}},
    {2, {{kGY, 5, 1, 0}, {kGZ, 4, 1, 0}, {kGZ, 5, 1, 0}, {kRW, 0, 7, 0}, {kBZ, 0, 1, 0}, {kBZ, 1, 1, 0},
             {kBY, 4, 1, 0}, {kGW, 0, 7, 0}, {kBY, 5, 1, 0}, {kBZ, 2, 1, 0}, {kGY, 4, 1, 0}, {kBW, 0, 7, 0},
             {kBZ, 3, 1, 0}, {kBZ, 5, 1, 0}, {kBZ, 4, 1, 0}, {kRX, 0, 6, 0}, {kGY, 0, 4, 0}, {kGX, 0, 6, 0},
             {kGZ, 0, 4, 0}, {kBX, 0, 6, 0}, {kBY, 0, 4, 0}, {kRY, 0, 6, 0}, {kRZ, 0, 6, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 5, 0}, {kRW, 10, 1, 0}, {kGY, 0, 4, 0},
             {kGX, 0, 4, 0}, {kGW, 10, 1, 0}, {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 4, 0}, {kBW, 10, 1, 0},
             {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 5, 0}, {kBZ, 2, 1, 0}, {kRZ, 0, 5, 0}, {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 4, 0}, {kRW, 10, 1, 0}, {kGZ, 4, 1, 0},
             {kGY, 0, 4, 0}, {kGX, 0, 5, 0}, {kGW, 10, 1, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 4, 0}, {kBW, 10, 1, 0},
             {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 4, 0}, {kBZ, 0, 1, 0}, {kBZ, 2, 1, 0}, {kRZ, 0, 4, 0},
             {kGY, 4, 1, 0}, {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 4, 0}, {kRW, 10, 1, 0}, {kBY, 4, 1, 0},
             {kGY, 0, 4, 0}, {kGX, 0, 4, 0}, {kGW, 10, 1, 0}, {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 5, 0},
             {kBW, 10, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 4, 0}, {kBZ, 1, 1, 0}, {kBZ, 2, 1, 0}, {kRZ, 0, 4, 0},
             {kBZ, 4, 1, 0}, {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 9, 0}, {kBY, 4, 1, 0}, {kGW, 0, 9, 0}, {kGY, 4, 1, 0}, {kBW, 0, 9, 0}, {kBZ, 4, 1, 0},
             {kRX, 0, 5, 0}, {kGZ, 4, 1, 0}, {kGY, 0, 4, 0}, {kGX, 0, 5, 0}, {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0},
             {kBX, 0, 5, 0}, {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 5, 0}, {kBZ, 2, 1, 0}, {kRZ, 0, 5, 0},
             {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 8, 0}, {kGZ, 4, 1, 0}, {kBY, 4, 1, 0}, {kGW, 0, 8, 0}, {kBZ, 2, 1, 0}, {kGY, 4, 1, 0},
             {kBW, 0, 8, 0}, {kBZ, 3, 1, 0}, {kBZ, 4, 1, 0}, {kRX, 0, 6, 0}, {kGY, 0, 4, 0}, {kGX, 0, 5, 0},
             {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 5, 0}, {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 6, 0},
             {kRZ, 0, 6, 0}}},
    {5, {{kRW, 0, 8, 0}, {kBZ, 0, 1, 0}, {kBY, 4, 1, 0}, {kGW, 0, 8, 0}, {kGY, 5, 1, 0}, {kGY, 4, 1, 0},
             {kBW, 0, 8, 0}, {kGZ, 5, 1, 0}, {kBZ, 4, 1, 0}, {kRX, 0, 5, 0}, {kGZ, 4, 1, 0}, {kGY, 0, 4, 0},
             {kGX, 0, 6, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 5, 0}, {kBZ, 1, 1, 0}, {kBY, 0, 4, 0}, {kRY, 0, 5, 0},
             {kBZ, 2, 1, 0}, {kRZ, 0, 5, 0}, {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 8, 0}, {kBZ, 1, 1, 0}, {kBY, 4, 1, 0}, {kGW, 0, 8, 0}, {kBY, 5, 1, 0}, {kGY, 4, 1, 0},
             {kBW, 0, 8, 0}, {kBZ, 5, 1, 0}, {kBZ, 4, 1, 0}, {kRX, 0, 5, 0}, {kGZ, 4, 1, 0}, {kGY, 0, 4, 0},
             {kGX, 0, 5, 0}, {kBZ, 0, 1, 0}, {kGZ, 0, 4, 0}, {kBX, 0, 6, 0}, {kBY, 0, 4, 0}, {kRY, 0, 5, 0},
             {kBZ, 2, 1, 0}, {kRZ, 0, 5, 0}, {kBZ, 3, 1, 0}}},
    {5, {{kRW, 0, 6, 0}, {kGZ, 4, 1, 0}, {kBZ, 0, 1, 0}, {kBZ, 1, 1, 0}, {kBY, 4, 1, 0}, {kGW, 0, 6, 0},
             {kGY, 5, 1, 0}, {kBY, 5, 1, 0}, {kBZ, 2, 1, 0}, {kGY, 4, 1, 0}, {kBW, 0, 6, 0}, {kGZ, 5, 1, 0},
             {kBZ, 3, 1, 0}, {kBZ, 5, 1, 0}, {kBZ, 4, 1, 0}, {kRX, 0, 6, 0}, {kGY, 0, 4, 0}, {kGX, 0, 6, 0},
             {kGZ, 0, 4, 0}, {kBX, 0, 6, 0}, {kBY, 0, 4, 0}, {kRY, 0, 6, 0}, {kRZ, 0, 6, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 10, 0}, {kGX, 0, 10, 0}, {kBX, 0, 10, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 9, 0}, {kRW, 10, 1, 0}, {kGX, 0, 9, 0},
            {kGW, 10, 1, 0}, {kBX, 0, 9, 0}, {kBW, 10, 1, 0}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 8, 0}, {kRW, 10, 2, 1}, {kGX, 0, 8, 0},
            {kGW, 10, 2, 1}, {kBX, 0, 8, 0}, {kBW, 10, 2, 1}}},
    {5, {{kRW, 0, 10, 0}, {kGW, 0, 10, 0}, {kBW, 0, 10, 0}, {kRX, 0, 4, 0}, {kRW, 10, 6, 1}, {kGX, 0, 4, 0},
            {kGW, 10, 6, 1}, {kBX, 0, 4, 0}, {kBW, 10, 6, 1}}},
};

namespace rvxtex_detail {
// Each layout covers every bit of every field exactly once and ends at bit
// 77 (two regions, then the partition) or 65 (one region, then the indices).
constexpr bool bc6LayoutsExact() {
  for (int m = 0; m < 14; ++m) {
    const RvxBC6Layout& L = rvxBC6Layout[m];
    const bool two = m < 10;
    uint32_t seen[12] = {};
    int bits = L.modeBits;
    for (int r = 0; r < 28 && L.runs[r].n; ++r) {
      const RvxBC6Run& run = L.runs[r];
      for (int k = 0; k < run.n; ++k) {
        const uint32_t bit = 1u << (run.lo + k);
        if (seen[run.field] & bit) return false;
        seen[run.field] |= bit;
      }
      bits += run.n;
    }
    if (bits != (two ? 77 : 65)) return false;
    const int delta[3] = {rvxBC6DeltaBitsR[m], rvxBC6DeltaBitsG[m], rvxBC6DeltaBitsB[m]};
    for (int f = 0; f < 12; ++f) {
      const int width = f < 3 ? rvxBC6BaseBits[m] : (f < 6 || two) ? delta[f % 3] : 0;
      const uint32_t want = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
      if (seen[f] != want) return false;
    }
    if (rvxBC6Transformed[m] == 0 && (delta[0] != rvxBC6BaseBits[m] || delta[1] != rvxBC6BaseBits[m])) return false;
  }
  return true;
}
}  // namespace rvxtex_detail
static_assert(rvxtex_detail::bc6LayoutsExact(), "BC6H layouts must cover every field bit once");

#endif

#pragma once
// The blitter's path for half and float layouts: conversion between packed
// 8-bit layouts and half or float layouts, between half and float, and the
// only rescaling it allows (bilinear, float layouts alone). All conversions
// cover the top-left overlap of the two sizes.

struct PixelSurface;

// The non-integer branch of BlitSurface: same arguments and meaning.
void BlitFloatSurface(const PixelSurface& destination, const PixelSurface& source, int filter);

// Integer layout into a half or float layout.
void ConvertIntegerToFloatSurface(const PixelSurface& destination, const PixelSurface& source);
// Half or float layout into an integer layout; values clamped to 0..1.
void ConvertFloatToIntegerSurface(const PixelSurface& destination, const PixelSurface& source);
// Between half and float layouts, channels matched by colour; a channel the
// source lacks becomes 1.
void CopyFloatSurface(const PixelSurface& destination, const PixelSurface& source);

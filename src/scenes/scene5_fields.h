#pragma once
// Scene 5's interference fields, drawn into the even rows from drift1 to
// drift3.
#include "scenes/phase.h"

namespace vantrel::scene5 {

void drawAndField(const FrameTerms& terms, uint8_t* frameBuffer);
void drawCheckerField(const FrameTerms& terms, uint8_t* frameBuffer);
void drawOrField(const FrameTerms& terms, uint8_t* frameBuffer);
void drawThreeWaveSum(const FrameTerms& terms, uint8_t* frameBuffer);
void drawDiagonalSum(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel::scene5

#pragma once
// Where the 1024 x 768 picture lies on an output of any size: the largest
// 4:3 rectangle the output holds, centred (letterboxed), and how it is scaled
// there so that pixels stay crisp. An output that holds an integer multiple
// of the picture exactly shows it at that factor, pixel for pixel. Any other
// size is reached in two steps: nearest-neighbour up to the next integer
// factor (at least 1), then a smooth scale down to the rectangle, which blends
// only the seams between enlarged pixels and so neither blurs nor shimmers.
//
// Positions map both ways: an output pixel inside the rectangle belongs to
// exactly one picture pixel, and the centre of a picture pixel maps back into
// it.

namespace plat {

struct PictureFit {
  int x = 0, y = 0;           // the rectangle's top left on the output, in output pixels
  int width = 0, height = 0;  // its size
  int upscale = 1;            // nearest-neighbour factor of the first step
  bool exact = false;         // width and height are `upscale` times the picture's: no second step
};

PictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// An output pixel's picture pixel; positions outside the rectangle are held
// to the picture's edge.
void OutputToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int outX, int outY, int& x, int& y);
// The output pixel at the centre of a picture pixel.
void PictureToOutput(const PictureFit& fit, int pictureWidth, int pictureHeight, int x, int y, int& outX, int& outY);

}  // namespace plat

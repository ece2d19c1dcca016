// Scalar helpers of the math library.

/*
 * Composes, multiplies and inverts affine matrices for column vectors, with the translation in
 * column 3. In a product the right-hand matrix acts first.
 */
#include "engine/Math.h"

namespace engine {

// Angles are in degrees. Scale multiplies the columns of R, so it acts before the rotation, and
// translation comes last. For e = (0, 90, 0) and unit scale, column 2 is (1, 0, 0): +z turns to
// +x.
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    const float cx = std::cos(e.x * Mathf::Deg2Rad), sx = std::sin(e.x * Mathf::Deg2Rad);
    const float cy = std::cos(e.y * Mathf::Deg2Rad), sy = std::sin(e.y * Mathf::Deg2Rad);
    const float cz = std::cos(e.z * Mathf::Deg2Rad), sz = std::sin(e.z * Mathf::Deg2Rad);
    // R = Ry * Rx * Rz: z is applied first, then x, then y.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 r;
    r.at(0, 0) = r00 * s.x; r.at(0, 1) = r01 * s.y; r.at(0, 2) = r02 * s.z; r.at(0, 3) = t.x;
    r.at(1, 0) = r10 * s.x; r.at(1, 1) = r11 * s.y; r.at(1, 2) = r12 * s.z; r.at(1, 3) = t.y;
    r.at(2, 0) = r20 * s.x; r.at(2, 1) = r21 * s.y; r.at(2, 2) = r22 * s.z; r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += at(row, k) * o.at(k, c);
            r.at(row, c) = v;
        }
    return r;
}

Mat4 Mat4::InverseAffine() const {
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A nearly singular 3x3 part gives a default Mat4 instead of a division by a tiny number.
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Mat4 r;
    r.at(0, 0) = (e * i - f * h) * inv; r.at(0, 1) = (c * h - b * i) * inv; r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = (f * g - d * i) * inv; r.at(1, 1) = (a * i - c * g) * inv; r.at(1, 2) = (c * d - a * f) * inv;
    r.at(2, 0) = (d * h - e * g) * inv; r.at(2, 1) = (b * g - a * h) * inv; r.at(2, 2) = (a * e - b * d) * inv;
    const Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // The inverse translation is minus the inverted 3x3 part times t: uniform scale 2 with t = (4,
    // 0, 0) gives scale 0.5 and x = -2.
    const Vec3 it = r.MultiplyVector(t);
    r.at(0, 3) = -it.x; r.at(1, 3) = -it.y; r.at(2, 3) = -it.z;
    return r;
}

}  // namespace engine

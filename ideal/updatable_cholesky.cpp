#include "ideal/updatable_cholesky.h"

#include <Eigen/Cholesky>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// The dot product of a[0..count) and b[0..count) in four running sums (a
// fixed order, so the same values give the same result everywhere): one
// sum would wait for each addition before the next.
double Dot(const double* a, const double* b, int count)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        s0 += a[j] * b[j];
        s1 += a[j + 1] * b[j + 1];
        s2 += a[j + 2] * b[j + 2];
        s3 += a[j + 3] * b[j + 3];
    }
    for (; j < count; ++j)
        s0 += a[j] * b[j];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace

UpdatableCholesky::UpdatableCholesky(int capacity)
{
    Reset(capacity);
}

void UpdatableCholesky::Reset(int capacity)
{
    capacity_ = capacity > 0 ? capacity : 0;
    size_ = 0;
    const size_t needed = static_cast<size_t>(capacity_) * capacity_;
    if (needed > allocated_) {
        l_ = std::make_unique_for_overwrite<double[]>(needed);
        allocated_ = needed;
    }
}

bool UpdatableCholesky::Append(const double* against, double diagonal, double dependence, double rhs)
{
    if (size_ >= capacity_ || !(diagonal > 0.0) || !std::isfinite(diagonal))
        return false;
    const int k = size_;
    // The new row of L: L[0..k) l = against, then the pivot.
    double* row = &At(k, 0);
    double squared = 0.0;
    for (int i = 0; i < k; ++i) {
        const double* li = &At(i, 0);
        row[i] = (against[i] - Dot(li, row, i)) / li[i];
        squared += row[i] * row[i];
    }
    const double pivot = diagonal - squared;
    // pivot / diagonal is the squared sine of the angle to the span.
    if (!(pivot > dependence * diagonal) || !std::isfinite(pivot))
        return false;
    row[k] = std::sqrt(pivot);
    if (kept_.size() < static_cast<size_t>(k + 1))
        kept_.resize(static_cast<size_t>(k + 1));
    kept_[k] = (rhs - Dot(row, kept_.data(), k)) / row[k];
    size_ = k + 1;
    return true;
}

bool UpdatableCholesky::Factor(const double* block, int size, double dependence, const double* rhs)
{
    size_ = 0;
    if (size < 0 || size > capacity_)
        return false;
    // The block is symmetric: read as column-major it is itself.
    const size_t entries = static_cast<size_t>(size) * size;
    if (scratch_.size() < entries)
        scratch_.resize(entries);
    Eigen::Map<Eigen::MatrixXd> dense(scratch_.data(), size, size);
    dense = Eigen::Map<const Eigen::MatrixXd>(block, size, size);
    Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>, Eigen::Lower> factor(dense);
    if (factor.info() != Eigen::Success)
        return false;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j <= i; ++j)
            At(i, j) = dense(i, j);
    for (int i = 0; i < size; ++i) {
        const double diagonal = block[static_cast<size_t>(i) * size + i];
        const double pivot = At(i, i) * At(i, i);
        if (!(pivot > dependence * diagonal) || !std::isfinite(pivot))
            return false;
    }
    kept_.assign(static_cast<size_t>(size), 0.0);
    if (rhs)
        for (int i = 0; i < size; ++i) {
            const double* li = &At(i, 0);
            kept_[i] = (rhs[i] - Dot(li, kept_.data(), i)) / li[i];
        }
    size_ = size;
    return true;
}

void UpdatableCholesky::Remove(int position)
{
    if (position < 0 || position >= size_)
        return;
    const int last = size_ - 1;
    // Rows after `position` move up, keeping their columns: each then holds
    // one entry right of its diagonal, which a rotation of two columns
    // clears (L Q Q' L' = G for the orthogonal Q), down to the last column,
    // which ends empty. Rotation k is set by row k once the rotations
    // before it have reached that row; the rows are taken one by one, each
    // read once and contiguously, with its rotations in the order of their
    // columns (each entry sees the same rotations in the same order as when
    // every rotation runs down its two columns).
    //   The rotations of one row form a chain, each waiting on the one
    // before; four rows at a time run their chains side by side over the
    // rotations already known, then each takes the block's own.
    std::vector<double>& c = cosines_;
    std::vector<double>& s = sines_;
    c.resize(static_cast<size_t>(last));
    s.resize(static_cast<size_t>(last));
    auto rotate = [&c, &s](double* row, int k) {
        const double x = row[k], y = row[k + 1];
        row[k] = c[k] * x + s[k] * y;
        row[k + 1] = c[k] * y - s[k] * x;
    };
    constexpr int kBlock = 4;
    for (int first = position; first < last; first += kBlock) {
        const int count = std::min(kBlock, last - first);
        double* rows[kBlock];
        for (int r = 0; r < count; ++r) {
            const int i = first + r;
            rows[r] = &At(i, 0);
            const double* from = &At(i + 1, 0);
            for (int j = 0; j <= i + 1; ++j)
                rows[r][j] = from[j];
        }
        if (count == kBlock)
            for (int k = position; k < first; ++k) {
                rotate(rows[0], k);
                rotate(rows[1], k);
                rotate(rows[2], k);
                rotate(rows[3], k);
            }
        else
            for (int r = 0; r < count; ++r)
                for (int k = position; k < first; ++k)
                    rotate(rows[r], k);
        for (int r = 0; r < count; ++r) {
            const int i = first + r;
            double* row = rows[r];
            for (int k = first; k < i; ++k)
                rotate(row, k);
            const double a = row[i], b = row[i + 1];
            const double h = std::hypot(a, b);
            row[i + 1] = 0.0;
            if (!(h > 0.0)) {
                c[i] = 1.0;
                s[i] = 0.0;
                continue;
            }
            c[i] = a / h;
            s[i] = b / h;
            row[i] = h;
        }
    }
    // The kept L^-1 b turns with the columns; its last entry belongs to the
    // column that ends empty.
    for (int k = position; k < last; ++k) {
        const double x = kept_[k], y = kept_[k + 1];
        kept_[k] = c[k] * x + s[k] * y;
        kept_[k + 1] = c[k] * y - s[k] * x;
    }
    size_ = last;
}

void UpdatableCholesky::Solve(double* values) const
{
    for (int i = 0; i < size_; ++i) {
        const double* li = &At(i, 0);
        values[i] = (values[i] - Dot(li, values, i)) / li[i];
    }
    Backward(values);
}

void UpdatableCholesky::SolveKept(double* x) const
{
    for (int i = 0; i < size_; ++i)
        x[i] = kept_[i];
    Backward(x);
}

void UpdatableCholesky::Backward(double* values) const
{
    for (int i = size_ - 1; i >= 0; --i) {
        const double* li = &At(i, 0);
        values[i] /= li[i];
        const double x = values[i];
        for (int j = 0; j < i; ++j)
            values[j] -= li[j] * x;
    }
}

}  // namespace vek

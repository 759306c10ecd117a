// Matrix: a 2-D affine transform with the element layout and order rules of the
// drawing layer (x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy). Operations take an
// order: Prepend applies the new transform before the existing one, Append after it.
#pragma once

#include <QPointF>
#include <QTransform>

enum class MatrixOrder { Prepend, Append };

class Matrix {
public:
    Matrix() = default;
    Matrix(double m11, double m12, double m21, double m22, double dx, double dy)
        : t_(m11, m12, m21, m22, dx, dy) {}
    explicit Matrix(const QTransform& t) : t_(t) {}

    double M11() const { return t_.m11(); }
    double M12() const { return t_.m12(); }
    double M21() const { return t_.m21(); }
    double M22() const { return t_.m22(); }
    double Dx() const { return t_.dx(); }
    double Dy() const { return t_.dy(); }

    void Reset() { t_.reset(); }
    bool IsIdentity() const { return t_.isIdentity(); }

    // Combines with m: Append gives "this, then m"; Prepend gives "m, then this".
    void Multiply(const Matrix& m, MatrixOrder order = MatrixOrder::Prepend) {
        t_ = order == MatrixOrder::Append ? t_ * m.t_ : m.t_ * t_;
    }
    void Translate(double dx, double dy, MatrixOrder order = MatrixOrder::Prepend) {
        Multiply(Matrix(1, 0, 0, 1, dx, dy), order);
    }
    void Scale(double sx, double sy, MatrixOrder order = MatrixOrder::Prepend) {
        Multiply(Matrix(sx, 0, 0, sy, 0, 0), order);
    }
    // Degrees; positive turns clockwise on a y-down screen.
    void Rotate(double degrees, MatrixOrder order = MatrixOrder::Prepend) {
        Multiply(Matrix(QTransform().rotate(degrees)), order);
    }
    // Returns false (and leaves the matrix unchanged) when it cannot be inverted.
    bool Invert() {
        bool ok = false;
        QTransform inv = t_.inverted(&ok);
        if (ok) t_ = inv;
        return ok;
    }

    QPointF Map(const QPointF& p) const { return t_.map(p); }

    const QTransform& ToQTransform() const { return t_; }
    bool operator==(const Matrix& o) const { return t_ == o.t_; }

private:
    QTransform t_;
};

#pragma once

// One key of a measuring point in "sensor.ini" (section "SensorNum<i>"):
// its name, how its value is stored, and the point's field it reads and
// writes. A type lists its point keys once, in their order in the file, and
// that table drives loading, saving and copying its points
// (clsSensorFrame::myLoadPointKeys, mySavePointKeys, myCopyPointKeys).

#include "model/clsSensorPart.h"

enum class PointKeyKind
{
    Double,        // a number, written in its shortest form
    Long,          // a 32-bit whole number
    WholeDouble,   // written as a number, read back as a whole number
                   // (halves to even; beyond 32 bits an overflow)
};

struct SensorPointKey
{
    const char *Key;   // a string literal (the tables are constexpr): loaders know it by its address
    PointKeyKind Kind;
    double (*Read)(const clsSensorPart &part);          // the field's value
    void (*Write)(clsSensorPart &part, double value);   // stores a value read or copied
};

template <class>
struct SensorPointSetterArg;
template <class A>
struct SensorPointSetterArg<void (clsSensorPart::*)(A)>
{
    using type = A;
};

// The entry of the field behind a getter and a setter of clsSensorPart,
// for example gPointKey<&clsSensorPart::Zero, &clsSensorPart::setZero>(
// "StartValue", PointKeyKind::Long).
template <auto Getter, auto Setter>
constexpr SensorPointKey gPointKey(const char *key, PointKeyKind kind)
{
    using Arg = typename SensorPointSetterArg<decltype(Setter)>::type;
    return {key, kind, [](const clsSensorPart &p) { return double((p.*Getter)()); },
            [](clsSensorPart &p, double v) { (p.*Setter)(static_cast<Arg>(v)); }};
}

#pragma once

// A rectangle in twips: a graph's place on its page, its plot area and its
// buttons. Its hit test counts a point on the edge as outside.

class clsArea
{
public:
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;

    float XW() const { return X + W; }
    float YH() const { return Y + H; }
    float XC() const { return X + W / 2; }
    float YC() const { return Y + H / 2; }

    bool HitTest(float sngPosX, float sngPosY) const
    {
        return X < sngPosX && sngPosX < XW() && Y < sngPosY && sngPosY < YH();
    }

    void Set(float x, float y, float w, float h)
    {
        X = x;
        Y = y;
        W = w;
        H = h;
    }
};

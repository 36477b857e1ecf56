#pragma once
// One exchange step of the red-packet screens: a number and its unit.
class ModelAPItem {
public:
    ModelAPItem() = default;
    ModelAPItem(int id, double number, int units) : ID(id), Number(number), Units(units) {}

    int GetID() const { return ID; }
    void SetID(int value) { ID = value; }
    double GetNumber() const { return Number; }
    void SetNumber(double value) { Number = value; }
    int GetUnits() const { return Units; }
    void SetUnits(int value) { Units = value; }

    int ID = 0;
    double Number = 0;
    int Units = 0;
};

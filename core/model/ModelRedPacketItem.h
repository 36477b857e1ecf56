#pragma once
// One withdrawal option of the reward server: its id, the money it pays, the points it
// costs, how many more times it may be taken and the count of its precondition.
struct ModelRedPacketItem {
    int ID = 1;
    double RMB = 10;
    int AP = 100000;
    int Count = 0;
    int AdCount = 0;

    ModelRedPacketItem() = default;
    ModelRedPacketItem(int id, double money, int points, int count, int adCount)
        : ID(id), RMB(money), AP(points), Count(count), AdCount(adCount) {}
};

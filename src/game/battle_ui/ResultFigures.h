#pragma once
#include <string>

namespace eng {
class GameObject;
}

// The run's results as the defeat and victory panels show them: the score, the share of
// players it beats, and the picture of the best title ever reached.
namespace ResultFigures {

// "超过" + p + "%的玩家", p = min(titleExp / 460 * 100, 99.99) with two decimals.
std::string chaoGuoText(int titleExp);

// Fills the children "txtZhanLi", "txtChaoGuo" and "title" of panel from the battle's merit
// and the stored best title.
void fill(eng::GameObject* panel);

}  // namespace ResultFigures

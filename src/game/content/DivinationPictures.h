#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

// The divination's pictures: the grade of a drawn lot, the words on the sticks and the
// tube's label. Words need the renderer's fonts (see Painter).
class DivinationPictures {
public:
    // 256 x 256 by divineWorth 0..3: 上上签 (the one that blesses), 上签, 中签, 下签
    // (PanelDivine.sxQianList).
    static std::shared_ptr<eng::Texture> grade(int worth);
    static std::vector<std::shared_ptr<eng::Texture>> sxQianList();
    // 96 x 896, the plate of a stick with its lot's name written down it ("第一签"...).
    static std::shared_ptr<eng::Texture> lotWord(const std::string& name);
    // The plates of lots 1..count by divineId (PanelDivine.textureList).
    static std::vector<std::shared_ptr<eng::Texture>> textureList(int count = 16);
    // The plate before a lot is drawn.
    static std::shared_ptr<eng::Texture> blankLot();
    // 256 x 384, the label on the tube ("灵签").
    static std::shared_ptr<eng::Texture> tubeLabel();
    // "第" + the number in Chinese + "签", for lot n = 1..99.
    static std::string lotName(int n);
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

// Pictures with words on them: the eight title badges, the boss introduction banners and
// the floor seals of the level select. The words need the renderer's fonts (Painter); drawn
// without them the pictures keep their shapes and leave the words out.
class BadgePictures {
public:
    // The title names, 0..7: 练气 筑基 金丹 元婴 化神 炼虚 合体 大乘.
    static const std::vector<std::string>& titleNames();
    // 256 x 256: a medallion in the title's colour with its name, grander with the title
    // (wings from 1, a crown from 3, rays from 5, flames at 7).
    static std::shared_ptr<eng::Texture> title(int title);
    // UIGame.titleList / MainUI.titleList.
    static std::vector<std::shared_ptr<eng::Texture>> titleList();
    // 640 x 176 banners: 0 an ordinary boss ("妖魔现身"), 1 the floor's last ("镇守大妖")
    // (UIGame.listBossTitle).
    static std::shared_ptr<eng::Texture> bossTitle(bool last);
    static std::vector<std::shared_ptr<eng::Texture>> listBossTitle();
    // 256 x 256 seals: 0 a floor won ("已降伏"), 1 one still to win ("未降伏") (PanelLevel.xfList).
    static std::shared_ptr<eng::Texture> floorSeal(bool won);
    static std::vector<std::shared_ptr<eng::Texture>> xfList();
};

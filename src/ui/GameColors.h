#pragma once

#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

// The game's shared colours. One lives in each scene; the newest one is Instance().
// The palette is set when the object is made (a scene may pass its own), and read-only after.
class GameColors : public eng::Node {
public:
    // The eleven colours, named after the properties that expose them.
    struct Palette {
        eng::Color missingCoinsColor;
        eng::Color level1Color;
        eng::Color level2Color;
        eng::Color level3Color;
        eng::Color level4Color;
        eng::Color level5Color;
        eng::Color bombTileTextColor;
        eng::Color toxicGasTileTextColor;
        eng::Color bleedingSkillColor;
        eng::Color diseaseSkillColor;
        eng::Color poisonSkillColor;
    };

    // Grimhollow's palette: bronze, silver, green, blue and gold for building levels 1 to 5,
    // ember for bombs, sickly green for gas, and the colours of the three lasting wounds.
    static Palette DefaultPalette();

    explicit GameColors(std::string name = "GameColors", Palette palette = DefaultPalette());
    ~GameColors() override;

    static GameColors* Instance();

    // Level 1 to 5 give the five level colours; any other level gives opaque white.
    eng::Color GetLevelColor(int level) const;

    eng::Color MissingCoinsColor() const { return _missingCoinsColor; }
    eng::Color Level1Color() const { return _level1Color; }
    eng::Color Level2Color() const { return _level2Color; }
    eng::Color Level3Color() const { return _level3Color; }
    eng::Color Level4Color() const { return _level4Color; }
    eng::Color Level5Color() const { return _level5Color; }
    eng::Color BombTileTextColor() const { return _bombTileTextColor; }
    eng::Color ToxicGasTileTextColor() const { return _toxicGasTileTextColor; }
    eng::Color BleedingSkillColor() const { return _bleedingSkillColor; }
    eng::Color DiseaseSkillColor() const { return _diseaseSkillColor; }
    eng::Color PoisonSkillColor() const { return _poisonSkillColor; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Color _missingCoinsColor;
    eng::Color _level1Color;
    eng::Color _level2Color;
    eng::Color _level3Color;
    eng::Color _level4Color;
    eng::Color _level5Color;
    eng::Color _bombTileTextColor;
    eng::Color _toxicGasTileTextColor;
    eng::Color _bleedingSkillColor;
    eng::Color _diseaseSkillColor;
    eng::Color _poisonSkillColor;
};

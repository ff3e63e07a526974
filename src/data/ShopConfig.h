#pragma once
// Lottery prices, gem and gold packs and the no-advertisement option: one asset, named "Shop".

#include <string>
#include <vector>

namespace Velmora::Ossward::Data {

struct ShopConfig {
  struct GemPack {
    std::string id;  // store product identifier
    int gems = 0;
    int priceKrw = 0;
    float priceUsd = 0;
  };

  struct GoldPack {
    int gems = 0;                 // price in gems
    float clearGoldMultiple = 1;  // gold = this x the clear gold of the highest stage cleared
  };

  // Gacha
  int gachaOneGems = 30;
  int gachaTenGems = 300;
  // Gems
  std::vector<GemPack> gemPacks;
  int noAdsPriceKrw = 5900;
  float noAdsPriceUsd = 4.99f;
  // Gold
  std::vector<GoldPack> goldPacks;
};

}  // namespace Velmora::Ossward::Data

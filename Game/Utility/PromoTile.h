#pragma once
// PromoItem: one promoted app of the panel's document (its image names made unique, its URL scheme
// with the suffix of the current version, its store id and tracking id). PromoTile: an item on the
// grid with whether its app is installed (0 no, 1 an older version, 2 yes).
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Game
{
class PromoItem final : public managed::Object
{
    MANAGED_CLASS(PromoItem, managed::Object)
public:
    managed::Ref<managed::String> id;
    managed::Ref<managed::String> installedImage;
    managed::Ref<managed::String> updateImage;
    managed::Ref<managed::String> installImage;
    managed::Ref<managed::String> urlScheme;
    managed::Ref<managed::String> storeId;
    managed::Ref<managed::String> trackingId;
    managed::Ref<managed::String> schemeSuffix;
};

class PromoTile final : public managed::Object
{
    MANAGED_CLASS(PromoTile, managed::Object)
public:
    managed::Ref<PromoItem> item;
    int32_t installState = 0;
};
}  // namespace Game

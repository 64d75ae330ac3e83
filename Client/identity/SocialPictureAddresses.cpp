#include "Client/identity/SocialPictureAddresses.h"

namespace svc {

const char* const FacebookPictureBase = "https://graph.facebook.com/";
const char* const WeiboAvatarBase = "http://tp1.sinaimg.cn/";

}

#pragma once
// Where the social networks serve their users' pictures: base addresses to
// which a user's id is appended.

namespace svc {

// The graph service of the "Facebook" network (HTTPS, ends in "/").
extern const char* const FacebookPictureBase;
// The avatar image host of the "Weibo" network (plain HTTP, ends in "/").
extern const char* const WeiboAvatarBase;

}

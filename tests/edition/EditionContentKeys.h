#pragma once

namespace editiontest {

// The seventeen keys of a stored edition's content file, each present after an edition reply is read
// (the wire's "Adress" stored as "Address", "PhotosData" as the "Photos" dictionary).
inline constexpr const char* kEditionContentKeys[] = {"ResponseBrandKey",
                                                      "ResponseBrandType",
                                                      "CreateDate",
                                                      "Website",
                                                      "Phone1",
                                                      "Phone2",
                                                      "Phone3",
                                                      "Address",
                                                      "Ads",
                                                      "Text",
                                                      "YourWish",
                                                      "Sign",
                                                      "Title",
                                                      "NameChilcare",
                                                      "ErrorText",
                                                      "UpdateDate",
                                                      "Photos"};

}  // namespace editiontest

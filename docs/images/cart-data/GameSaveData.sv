{"Version":"0.3.2","LevelIndex":2,"LevelCount":2,"ResourcesAmount":{"Coin":0},"UnlockedZonesIDs":[130001,130002]}

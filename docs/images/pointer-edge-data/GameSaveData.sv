{"Version":"0.3.2","LevelIndex":0,"LevelCount":0,"ResourcesAmount":{"Coin":25},"UnlockedZonesIDs":[110001,110002]}

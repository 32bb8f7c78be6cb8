{"Version":"0.3.2","LevelIndex":1,"LevelCount":2,"ResourcesAmount":{"Coin":10,"Block":0},"UnlockedZonesIDs":null,"FarmSaveDatas":null,"Ads":null}
